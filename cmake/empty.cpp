// Placeholder of a folder that has no code yet.
