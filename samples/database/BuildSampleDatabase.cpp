// Builds a SQLite database from a file of SQL statements: the statements run
// in one transaction into a new file beside the target, which replaces the
// target only when every statement succeeded. In the same transaction each
// product gets its picture, drawn in code (ProductPictures.h).
#include "samples/database/ProductPictures.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Returns the exit code as well as printing, so that main can report a failure and leave in one
// statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "build-sample-database: %s\n", message.c_str());
    return 1;
}

// Fills the picture of every product; an empty text, or the failure.
std::string fillPictures(sqlite3* database)
{
    // Both start null because the second prepare is skipped when the first fails, and
    // sqlite3_finalize accepts a null statement.
    sqlite3_stmt* products = nullptr;
    sqlite3_stmt* update = nullptr;
    std::string failure;
    if (sqlite3_prepare_v2(database, "SELECT product_id FROM products ORDER BY product_id", -1, &products, nullptr)
            != SQLITE_OK
        || sqlite3_prepare_v2(database, "UPDATE products SET picture = ?1 WHERE product_id = ?2", -1, &update,
               nullptr)
            != SQLITE_OK)
        failure = sqlite3_errmsg(database);
    // When preparing failed, the loop condition stops at the failure text and step keeps this
    // value without a statement being run.
    int step = SQLITE_ROW;
    while (failure.empty() && (step = sqlite3_step(products)) == SQLITE_ROW) {
        const sqlite3_int64 product = sqlite3_column_int64(products, 0);
        std::string error;
        const std::vector<uint8_t> picture = samplepictures::productPicture(product, error);
        if (picture.empty()) {
            failure = "picture of product " + std::to_string(product) + ": " + error;
            break;
        }
        // A statement that has been stepped must be reset before SQLite accepts new bindings; on
        // the first product this changes nothing.
        sqlite3_reset(update);
        if (sqlite3_bind_blob(update, 1, picture.data(), static_cast<int>(picture.size()), SQLITE_TRANSIENT)
                != SQLITE_OK
            || sqlite3_bind_int64(update, 2, product) != SQLITE_OK || sqlite3_step(update) != SQLITE_DONE)
            failure = sqlite3_errmsg(database);
    }
    // The loop also ends when reading a row fails. Only SQLITE_DONE means that every product was
    // visited.
    if (failure.empty() && step != SQLITE_DONE)
        failure = sqlite3_errmsg(database);
    sqlite3_finalize(products);
    sqlite3_finalize(update);
    return failure;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: build-sample-database SQL-FILE DATABASE");
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
        return fail(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << input.rdbuf();

    const std::filesystem::path target = argv[2];
    std::filesystem::path building = target;
    building += ".building";
    std::error_code error;
    // A file left by an interrupted run would otherwise be opened with its old tables still in it.
    // A missing file is the normal case, so the result is not looked at.
    std::filesystem::remove(building, error);

    sqlite3* database = nullptr;
    if (sqlite3_open_v2(building.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and it has to be closed too.
        sqlite3_close(database);
        return fail("cannot create " + building.string());
    }
    // The transaction is left open on purpose, so that the picture updates join it before the
    // COMMIT below. The SQL file must not begin a transaction of its own, since SQLite does not
    // nest them.
    const std::string script = "BEGIN;\n" + text.str();
    char* failure = nullptr;
    int result = sqlite3_exec(database, script.c_str(), nullptr, nullptr, &failure);
    std::string message = failure ? failure : "";
    sqlite3_free(failure);
    if (result == SQLITE_OK) {
        message = fillPictures(database);
        if (!message.empty())
            result = SQLITE_ERROR;
    }
    if (result == SQLITE_OK && sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        message = sqlite3_errmsg(database);
        result = SQLITE_ERROR;
    }
    // The connection is closed before the file is removed or renamed. Closing with the transaction
    // still open rolls it back.
    if (sqlite3_close(database) != SQLITE_OK || result != SQLITE_OK) {
        std::filesystem::remove(building, error);
        return fail(std::string(argv[1]) + ": " + message);
    }
    // The new file lies in the target's own directory, so the rename stays within one file system.
    std::filesystem::rename(building, target, error);
    return error ? fail("cannot replace " + target.string()) : 0;
}
