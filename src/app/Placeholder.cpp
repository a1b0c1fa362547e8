// Placeholder translation unit of the program library.
