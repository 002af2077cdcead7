/*
 * Ties a database transaction to a scope: it begins on construction and rolls back on destruction
 * unless commit() ran.
 */
#include "db/Transaction.h"

Transaction::Transaction(Database &db, Database::Begin how) : m_db(db)
{
    m_db.begin(how);
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}
