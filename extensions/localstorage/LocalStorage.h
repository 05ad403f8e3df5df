#pragma once
// The local key/value store: one process-wide SQLite connection to a file with the table
// data(key TEXT PRIMARY KEY, value TEXT) and three prepared statements. Main thread only.
// Errors are printed as one line on the standard output; the operation then does what it can.

// Opens the store at `path` (an in-memory database for null) once; later calls do nothing until
// localStorageFree.
void localStorageInit(const char* path);
// Closes the store (when open).
void localStorageFree();
// Inserts the pair, or replaces the value of an existing key.
void localStorageSetItem(const char* key, const char* value);
// The stored value, or null for an absent key. The text stays valid until the next
// localStorageGetItem or localStorageFree: callers copy it at once.
const char* localStorageGetItem(const char* key);
// Deletes the key; an absent key is no error.
void localStorageRemoveItem(const char* key);
