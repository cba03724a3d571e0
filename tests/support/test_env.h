#pragma once
#include <cstdlib>
#include <string>

// Paths the test runner hands to the tests (native paths natively, Z:\ paths under Wine).
inline std::string testEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
