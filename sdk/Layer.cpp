// Anchor of the sdk library; its modules add their sources from their own folders.
