#pragma once

// Registers the sign-in, log-off, user, policy, console and audit windows.
void registerSecurityWindows();
