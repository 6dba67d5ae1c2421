// Sets an environment variable for the life of a test object and puts the
// old value (or its absence) back afterwards.
#pragma once

#include <cstdlib>
#include <string>

namespace vask {

class CScopedEnv {
public:
    CScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_hadValue = old != nullptr;
        m_oldValue = m_hadValue ? old : "";
        setenv(name, value.c_str(), 1);
    }

    ~CScopedEnv()
    {
        if (m_hadValue) {
            setenv(m_name.c_str(), m_oldValue.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_hadValue = false;
    std::string m_oldValue;
};

} // namespace vask
