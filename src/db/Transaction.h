#pragma once

#include "db/Database.h"

// One user operation, one transaction: commits only when commit() is reached,
// rolls back when the scope is left by an exception or an early return.
class Transaction
{
public:
    explicit Transaction(Database &db = Database::get(), Database::Begin how = Database::Begin::Writing);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_done = false;
};
