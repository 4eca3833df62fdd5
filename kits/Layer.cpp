// Anchor of the kits library; its modules add their sources from their own folders.
