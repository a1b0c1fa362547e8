// The SDL2 backend; filled by the window work.
