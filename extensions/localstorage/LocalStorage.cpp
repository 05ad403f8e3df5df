/*
 * Keeps string pairs in one SQLite table, through a connection and three prepared statements
 * shared at file scope. localStorageInit must come first: it opens the database, makes the table
 * and compiles the statements, which the item functions then bind, step and reset on each call.
 * localStorageFree ends the cycle, after which localStorageInit can start anew.
 */
#include "extensions/localstorage/LocalStorage.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

sqlite3* s_db = nullptr;
sqlite3_stmt* s_select = nullptr;
sqlite3_stmt* s_replace = nullptr;
sqlite3_stmt* s_delete = nullptr;
bool s_initialised = false;

void report(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

void localStorageInit(const char* path) {
    if (s_initialised) return;
    // A null path gives an in-memory database, whose contents are lost on close.
    int opened = sqlite3_open(path != nullptr ? path : ":memory:", &s_db);

    sqlite3_stmt* create = nullptr;
    int created = sqlite3_prepare_v2(s_db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);",
                                     -1, &create, nullptr);
    created |= sqlite3_step(create);
    created |= sqlite3_finalize(create);
    if (created != SQLITE_OK && created != SQLITE_DONE) report("Error in CREATE TABLE");

    // The table has to exist by now, since SQLite checks table names when it compiles a statement.
    int prepared = opened;
    prepared |= sqlite3_prepare_v2(s_db, "SELECT value FROM data WHERE key=?;", -1, &s_select, nullptr);
    prepared |= sqlite3_prepare_v2(s_db, "REPLACE INTO data (key, value) VALUES (?,?);", -1, &s_replace,
                                   nullptr);
    prepared |= sqlite3_prepare_v2(s_db, "DELETE FROM data WHERE key=?;", -1, &s_delete, nullptr);
    if (prepared != SQLITE_OK) report("Error initializing DB");
    // Initialised even after a failure: the later operations report their own errors.
    s_initialised = true;
}

void localStorageFree() {
    if (!s_initialised) return;
    // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while any is
    // outstanding.
    sqlite3_finalize(s_select);
    sqlite3_finalize(s_replace);
    sqlite3_finalize(s_delete);
    sqlite3_close(s_db);
    s_select = s_replace = s_delete = nullptr;
    s_db = nullptr;
    s_initialised = false;
}

void localStorageSetItem(const char* key, const char* value) {
    // Keys and values are bound as parameters, never put into the statement's text.
    int ok = sqlite3_bind_text(s_replace, 1, key, -1, SQLITE_TRANSIENT);
    ok |= sqlite3_bind_text(s_replace, 2, value, -1, SQLITE_TRANSIENT);
    ok |= sqlite3_step(s_replace);
    // Without the reset, the next call's binds would fail with SQLITE_MISUSE.
    ok |= sqlite3_reset(s_replace);
    // A normal run gives 0 | 0 | 101 | 0 = 101, which is SQLITE_DONE.
    if (ok != SQLITE_OK && ok != SQLITE_DONE) report("Error in localStorage.setItem()");
}

// The text belongs to s_select and lasts until the next call here or localStorageFree, so copy it
// to keep it. Null means no such key or a stored NULL.
const char* localStorageGetItem(const char* key) {
    // Reset before use rather than after, so the text handed out stays valid.
    int ok = sqlite3_reset(s_select);
    ok |= sqlite3_bind_text(s_select, 1, key, -1, SQLITE_TRANSIENT);
    ok |= sqlite3_step(s_select);
    const unsigned char* text = sqlite3_column_text(s_select, 0);
    if (ok != SQLITE_OK && ok != SQLITE_ROW && ok != SQLITE_DONE) report("Error in localStorage.getItem()");
    return reinterpret_cast<const char*>(text);
}

// Removing an absent key deletes no rows and still ends in SQLITE_DONE, so nothing is reported.
void localStorageRemoveItem(const char* key) {
    int ok = sqlite3_bind_text(s_delete, 1, key, -1, SQLITE_TRANSIENT);
    ok |= sqlite3_step(s_delete);
    ok |= sqlite3_reset(s_delete);
    if (ok != SQLITE_OK && ok != SQLITE_DONE) report("Error in localStorage.removeItem()");
}
