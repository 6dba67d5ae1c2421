// The main window's debug and benchmark logs.
#pragma once

#include <string>
#include <vector>

class CLogHost
{
public:
    // debugLog and benchLog once per line, in order.
    virtual void debugLogLines(const std::vector<std::u16string>& lines) = 0;
    virtual void benchLogLines(const std::vector<std::u16string>& lines) = 0;

protected:
    ~CLogHost() = default;
};
