/*
 * Builds the URLs of a sheet server's requests, runs them and reports through a callback. Create
 * picks the variant: without a caller the request blocks until it ends; with one it is stepped by
 * a frame hook. Both variants share one set of time-outs and end in Complete, which logs a failure
 * and hands over the reply. A blocking request has called back by the time it returns, while an
 * asynchronous one reports its outcome only through the callback.
 */
#include "framework/data/TBLFetchRequest.h"

#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"
#include "framework/data/TBLHttp.h"

namespace Lib::Tablora
{

namespace
{
using std::chrono::milliseconds;

struct Timeouts
{
    milliseconds connect{10000};
    milliseconds total{30000};
};

// One process-wide set, read when a transfer is built: SetTimeouts changes later requests, not
// those already running.
Timeouts& CurrentTimeouts()
{
    static Timeouts timeouts;
    return timeouts;
}

TBLHttp::Limits Limits()
{
    return {CurrentTimeouts().connect, CurrentTimeouts().total};
}

// Callbacks of failed requests get this empty JSON object, so the text they receive still parses.
const std::string c_FailedReply = "{}";

// The last step of both variants; requestName is only the tag of the error line, and an empty
// callback is allowed.
void Complete(std::string_view requestName, const TBLHttp::Result& result,
              const TBLFetchRequest::FetchCompleteDlg& callback)
{
    if (!result.ok)
        Engine::Console::LogError("[" + std::string(requestName) + "] FetchSheet : Server returned '" + result.error +
                                  "'");
    if (callback) callback(result.ok, result.ok ? result.body : c_FailedReply);
}

// One asynchronous request: polled after every frame's pass until it ends or its caller goes.
struct PendingFetch
{
    TBLHttp::Transfer transfer;
    Engine::WeakPtr<Engine::Behaviour> caller;
    TBLFetchRequest::FetchCompleteDlg callback;
    int hook = 0;

    PendingFetch(const std::string& url, Engine::WeakPtr<Engine::Behaviour> owner,
                 TBLFetchRequest::FetchCompleteDlg done)
        : transfer(url, Limits()), caller(std::move(owner)), callback(std::move(done))
    {
    }

    void Step()
    {
        // A request belongs to its caller: it stops, unanswered, when the caller is gone.
        if (!caller.Lock())
        {
            Engine::FrameHooks::Remove(hook);
            return;
        }
        TBLHttp::Result result;
        if (!transfer.Poll(result)) return;
        // The hook goes first, so that the finished transfer is not polled again, whatever the
        // callback does.
        Engine::FrameHooks::Remove(hook);
        Complete("TBLFetchRequestAsync", result, callback);
    }
};
} // namespace

TBLFetchRequest::TBLFetchRequest(std::string_view serverUrl, std::string_view spreadsheetId,
                                 std::string_view requestData)
    : _serverUrl(serverUrl), _spreadsheetId(spreadsheetId), _requestData(requestData)
{
    // The URL builders append the method name directly, so the slash must be there: "host/api"
    // becomes "host/api/", and an empty URL becomes "/".
    if (_serverUrl.empty() || _serverUrl.back() != '/') _serverUrl += '/';
}

std::shared_ptr<TBLFetchRequest> TBLFetchRequest::Create(std::string_view serverUrl, std::string_view spreadsheetId,
                                                         std::string_view requestData,
                                                         const Engine::Ptr<Engine::Behaviour>& caller)
{
    if (caller) return std::make_shared<TBLFetchRequestAsync>(serverUrl, spreadsheetId, requestData, caller);
    return std::make_shared<TBLFetchRequestSync>(serverUrl, spreadsheetId, requestData);
}

std::shared_ptr<TBLFetchRequest> TBLFetchRequest::Create(std::string_view serverUrl, std::string_view spreadsheetId,
                                                         const Engine::Ptr<Engine::Behaviour>& caller)
{
    return Create(serverUrl, spreadsheetId, std::string_view(), caller);
}

std::string TBLFetchRequest::ConstructFetchSheetURL() const
{
    // Values are escaped so that a '&' or a space in one cannot split the query: a request data of
    // "a&b" is sent as "a%26b".
    return _serverUrl + "getSheets?spreadsheetId=" + TBLHttp::Escape(_spreadsheetId) +
           "&requestData=" + TBLHttp::Escape(_requestData);
}

std::string TBLFetchRequest::ConstructFetchSheetURL(std::string_view sheetName) const
{
    return _serverUrl + "getData?spreadsheetId=" + TBLHttp::Escape(_spreadsheetId) +
           "&sheetName=" + TBLHttp::Escape(sheetName);
}

void TBLFetchRequest::SetTimeouts(milliseconds connect, milliseconds total)
{
    CurrentTimeouts() = Timeouts{connect, total};
}

milliseconds TBLFetchRequest::ConnectTimeout()
{
    return CurrentTimeouts().connect;
}
milliseconds TBLFetchRequest::TotalTimeout()
{
    return CurrentTimeouts().total;
}
void TBLFetchRequest::ResetForTests()
{
    CurrentTimeouts() = Timeouts{};
}

bool TBLFetchRequestSync::Fetch(FetchCompleteDlg callback)
{
    return Run(ConstructFetchSheetURL(), callback);
}

bool TBLFetchRequestSync::FetchSheet(std::string_view sheetName, FetchCompleteDlg callback)
{
    return Run(ConstructFetchSheetURL(sheetName), callback);
}

bool TBLFetchRequestSync::Run(const std::string& url, const FetchCompleteDlg& callback)
{
    Engine::Console::Log("[TBLFetchRequestSync] FetchSheet : '" + url + "' ...");
    const TBLHttp::Result result = TBLHttp::Get(url, Limits());
    Complete("TBLFetchRequestSync", result, callback);
    return result.ok;
}

bool TBLFetchRequestAsync::Fetch(FetchCompleteDlg callback)
{
    return Start(ConstructFetchSheetURL(), callback);
}

bool TBLFetchRequestAsync::FetchSheet(std::string_view sheetName, FetchCompleteDlg callback)
{
    return Start(ConstructFetchSheetURL(sheetName), callback);
}

// Returns false even when the request has started, so the result says nothing about success. With
// the caller already gone, the callback is not called.
bool TBLFetchRequestAsync::Start(const std::string& url, FetchCompleteDlg callback)
{
    if (!_caller.Lock())
    {
        Engine::Console::LogError(
            "[TBLFetchRequestAsync] Fetch : A valid caller component must be passed to run the request");
        return false;
    }
    Engine::Console::Log("[TBLFetchRequestAsync] FetchSheet : '" + url + "' ...");
    // The hook's lambda shares ownership of the request, which keeps it alive between frames. The
    // hook's id is stored because Step removes the hook by it.
    auto pending = std::make_shared<PendingFetch>(url, _caller, std::move(callback));
    pending->hook = Engine::FrameHooks::Add(Engine::FramePhase::AfterFrame, [pending] { pending->Step(); });
    return false;
}

} // namespace Lib::Tablora
