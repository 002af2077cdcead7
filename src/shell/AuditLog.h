#pragma once

#include <QString>

class Database;

// The audit trail: one row per start of the main window and per close.
namespace AuditLog {
void logIn(Database &db, const QString &userId);
void logOut(Database &db, const QString &userId);
} // namespace AuditLog
