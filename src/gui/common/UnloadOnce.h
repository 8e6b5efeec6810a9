#pragma once

#include <functional>
#include <utility>

// A dialog's unload handler runs exactly once: when the dialog closes, or when
// it is destroyed without having closed. Declare it last among the members.
class UnloadOnce
{
public:
    explicit UnloadOnce(std::function<void()> unload) : m_unload(std::move(unload)) {}
    ~UnloadOnce() { run(); }
    UnloadOnce(const UnloadOnce &) = delete;
    UnloadOnce &operator=(const UnloadOnce &) = delete;

    void run()
    {
        if (auto unload = std::exchange(m_unload, nullptr))
            unload();
    }

private:
    std::function<void()> m_unload;
};
