// The SQLite-backed store lives here.
