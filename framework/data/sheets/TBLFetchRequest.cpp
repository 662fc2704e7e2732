/*
 * Builds the request addresses, runs each GET either to its end or across frames, and reports the
 * outcome through one shared path. The synchronous class waits in Run and completes before it
 * returns; the asynchronous one puts a PendingFetch on the after-frame hook, which polls until the
 * request is done or the caller has gone. Both take their options from one process-wide set of
 * time-outs and finish in Complete, which logs a failure and then calls back.
 */
#include "framework/data/sheets/TBLFetchRequest.h"

#include "engine/base/Number.h"
#include "engine/io/WebRequest.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"

#include <cstdint>

namespace Lib::Tablora
{

namespace
{
using std::chrono::milliseconds;

// Read when a request is created, so a change leaves requests that are already running alone.
struct Timeouts
{
    milliseconds connect{10000};
    milliseconds total{30000};
};

Timeouts& CurrentTimeouts()
{
    static Timeouts timeouts;
    return timeouts;
}

// http and https only, at most 8 redirects, bounded by the connect and the total time-out.
Engine::WebRequest::Options RequestOptions()
{
    Engine::WebRequest::Options options;
    options.connectTimeout = CurrentTimeouts().connect;
    options.timeout = CurrentTimeouts().total;
    options.maxRedirects = 8;
    options.webOnly = true;
    return options;
}

// An empty JSON object, so a callback that parses the reply without checking success still gets
// valid JSON.
const std::string c_FailedReply = "{}";

// Why a request failed: "HTTP <status>" for a status of 400 or more, else the client's error text.
std::string FailureText(const Engine::WebRequest& request)
{
    // The status goes first: a 404 reads as "HTTP 404" even when the client has an error text of
    // its own.
    if (request.ResponseCode() >= 400)
        return "HTTP " + Engine::Number::ToString(static_cast<int64_t>(request.ResponseCode()));
    return request.Error();
}

void Complete(std::string_view requestName, const Engine::WebRequest& request,
              const TBLFetchRequest::FetchCompleteDlg& callback)
{
    const bool ok = request.Succeeded();
    if (!ok)
        Engine::Console::LogError("[" + std::string(requestName) + "] FetchSheet : Server returned '" +
                                  FailureText(request) + "'");
    // The error is logged before the callback runs. An empty callback is allowed; the request then
    // just ends.
    if (callback) callback(ok, ok ? request.Text() : c_FailedReply);
}

// One asynchronous request: polled after every frame's pass until it ends or its caller goes.
struct PendingFetch
{
    Engine::Ptr<Engine::WebRequest> request;
    Engine::WeakPtr<Engine::Behaviour> caller;
    TBLFetchRequest::FetchCompleteDlg callback;
    // Filled in by Start once the hook is added; Step needs it to unhook itself.
    int hook = 0;

    PendingFetch(const std::string& url, Engine::WeakPtr<Engine::Behaviour> owner,
                 TBLFetchRequest::FetchCompleteDlg done)
        : request(Engine::WebRequest::Get(url, RequestOptions())), caller(std::move(owner)), callback(std::move(done))
    {
    }

    // The caller is checked ahead of the reply, so even a reply that is already in is dropped once
    // the caller has gone.
    void Step()
    {
        // A request belongs to its caller: it stops, unanswered, when the caller is gone.
        if (!caller.Lock())
        {
            Engine::FrameHooks::Remove(hook);
            return;
        }
        if (!request->IsDone()) return;
        Engine::FrameHooks::Remove(hook);
        Complete("TBLFetchRequestAsync", *request, callback);
    }
};
} // namespace

TBLFetchRequest::TBLFetchRequest(std::string_view serverUrl, std::string_view spreadsheetId,
                                 std::string_view requestData)
    : _serverUrl(serverUrl), _spreadsheetId(spreadsheetId), _requestData(requestData)
{
    // "host/api" becomes "host/api/", and an address that already ends in a slash is kept. The two
    // address builders rely on this, as they append their path without a slash.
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
    return _serverUrl + "getSheets?spreadsheetId=" + Engine::WebRequest::Escape(_spreadsheetId) +
           "&requestData=" + Engine::WebRequest::Escape(_requestData);
}

std::string TBLFetchRequest::ConstructFetchSheetURL(std::string_view sheetName) const
{
    return _serverUrl + "getData?spreadsheetId=" + Engine::WebRequest::Escape(_spreadsheetId) +
           "&sheetName=" + Engine::WebRequest::Escape(sheetName);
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

// The callback has finished by the time this returns, and the result repeats the request's own
// success, whatever the callback did with the reply.
bool TBLFetchRequestSync::Run(const std::string& url, const FetchCompleteDlg& callback)
{
    Engine::Console::Log("[TBLFetchRequestSync] FetchSheet : '" + url + "' ...");
    const Engine::Ptr<Engine::WebRequest> request = Engine::WebRequest::GetBlocking(url, RequestOptions());
    Complete("TBLFetchRequestSync", *request, callback);
    return request->Succeeded();
}

bool TBLFetchRequestAsync::Fetch(FetchCompleteDlg callback)
{
    return Start(ConstructFetchSheetURL(), callback);
}

bool TBLFetchRequestAsync::FetchSheet(std::string_view sheetName, FetchCompleteDlg callback)
{
    return Start(ConstructFetchSheetURL(sheetName), callback);
}

bool TBLFetchRequestAsync::Start(const std::string& url, FetchCompleteDlg callback)
{
    // Only a weak pointer is kept, so the caller may have gone between creation and this call. The
    // callback is not run in that case, and the false returned is the same as for a started
    // request.
    if (!_caller.Lock())
    {
        Engine::Console::LogError(
            "[TBLFetchRequestAsync] Fetch : A valid caller component must be passed to run the request");
        return false;
    }
    Engine::Console::Log("[TBLFetchRequestAsync] FetchSheet : '" + url + "' ...");
    auto pending = std::make_shared<PendingFetch>(url, _caller, std::move(callback));
    // The lambda's shared pointer keeps the pending fetch alive after Start returns, for as long
    // as the hook stands.
    pending->hook = Engine::FrameHooks::Add(Engine::FramePhase::AfterFrame, [pending] { pending->Step(); });
    return false;
}

} // namespace Lib::Tablora
