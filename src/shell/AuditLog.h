#pragma once

#include <QString>

class Database;

// The audit trail: one row per sign-in and per log-off or close.
namespace AuditLog {
void logIn(Database &db, const QString &userId);
void logOut(Database &db, const QString &userId);
} // namespace AuditLog
