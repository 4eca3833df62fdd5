// Anchor of the content library; its modules add their sources from their own folders.
