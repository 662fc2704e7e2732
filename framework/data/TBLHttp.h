#pragma once
// The sheet-data package's HTTP GET over libcurl: blocking or polled, http and https only, redirects followed,
// bounded by a connect and a total time-out. A status of 400 or more counts as a failed request.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace Lib::Tablora::TBLHttp
{

struct Result
{
    bool ok = false;
    std::string body;
    // Why the request failed ("HTTP 500", "Timeout was reached", ...); empty on success.
    std::string error;
};

struct Limits
{
    std::chrono::milliseconds connect;
    std::chrono::milliseconds total;
};

// Sends the GET and waits until it ends.
Result Get(const std::string& url, const Limits& limits);

// A GET that runs while Poll is called (once a frame).
class Transfer
{
public:
    Transfer(const std::string& url, const Limits& limits);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Moves the transfer on without waiting; true once it has ended, with `result` set.
    bool Poll(Result& result);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

// The text URL-escaped (every byte but letters, digits and "-._~").
std::string Escape(std::string_view text);

} // namespace Lib::Tablora::TBLHttp
