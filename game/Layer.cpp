// Anchor of the game library; its modules add their sources from their own folders.
