#pragma once
// Requests to the sheet-data web endpoint (GET, the reply read as text):
//   all sheets  "{server}getSheets?spreadsheetId={id}&requestData={request data}"
//   one sheet   "{server}getData?spreadsheetId={id}&sheetName={sheet}"
// The spreadsheet id, the request data and the sheet name are URL-escaped; the server address always ends with "/".
//
// TBLFetchRequestSync blocks until the request ends; TBLFetchRequestAsync runs it across frames for a caller
// component and drops it when that component goes. Either way a request ends by the connect time-out (10 s) or the
// total time-out (30 s) at the latest. On success the completion callback gets true and the reply; on a failed
// request (no connection, time-out, a status of 400 or more) it gets false and "{}", after the console error
// "[TBLFetchRequestSync] FetchSheet : Server returned '<error>'" (or the Async form). Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Ptr.h"
#include "engine/scene/Behaviour.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace Lib::Tablora
{

class TBLFetchRequest
{
public:
    using FetchCompleteDlg = Engine::Delegate<void(bool success, const std::string& reply)>;

    virtual ~TBLFetchRequest() = default;

    // An asynchronous request run by `caller` when one is given, else a synchronous one.
    static std::shared_ptr<TBLFetchRequest> Create(std::string_view serverUrl, std::string_view spreadsheetId,
                                                   std::string_view requestData,
                                                   const Engine::Ptr<Engine::Behaviour>& caller);
    static std::shared_ptr<TBLFetchRequest> Create(std::string_view serverUrl, std::string_view spreadsheetId,
                                                   const Engine::Ptr<Engine::Behaviour>& caller);

    // Requests every sheet of the request data. Sync: true when the request succeeded (the callback has run). Async:
    // false at once (the callback runs in a later frame).
    virtual bool Fetch(FetchCompleteDlg callback) = 0;
    // Requests one sheet, answering as Fetch.
    virtual bool FetchSheet(std::string_view sheetName, FetchCompleteDlg callback) = 0;

    // The all-sheets address, and the one-sheet address.
    std::string ConstructFetchSheetURL() const;
    std::string ConstructFetchSheetURL(std::string_view sheetName) const;

    const std::string& ServerUrl() const { return _serverUrl; }
    const std::string& SpreadsheetId() const { return _spreadsheetId; }
    const std::string& RequestData() const { return _requestData; }

    // The time-outs of every later request (10 s to connect, 30 s in all by default).
    static void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    static std::chrono::milliseconds ConnectTimeout();
    static std::chrono::milliseconds TotalTimeout();
    static void ResetForTests();

protected:
    TBLFetchRequest(std::string_view serverUrl, std::string_view spreadsheetId, std::string_view requestData);

private:
    std::string _serverUrl;
    std::string _spreadsheetId;
    std::string _requestData;
};

class TBLFetchRequestSync final : public TBLFetchRequest
{
public:
    TBLFetchRequestSync(std::string_view serverUrl, std::string_view spreadsheetId, std::string_view requestData)
        : TBLFetchRequest(serverUrl, spreadsheetId, requestData)
    {
    }

    bool Fetch(FetchCompleteDlg callback) override;
    bool FetchSheet(std::string_view sheetName, FetchCompleteDlg callback) override;

private:
    bool Run(const std::string& url, const FetchCompleteDlg& callback);
};

class TBLFetchRequestAsync final : public TBLFetchRequest
{
public:
    TBLFetchRequestAsync(std::string_view serverUrl, std::string_view spreadsheetId, std::string_view requestData,
                         const Engine::Ptr<Engine::Behaviour>& caller)
        : TBLFetchRequest(serverUrl, spreadsheetId, requestData), _caller(caller)
    {
    }

    // Without a live caller: the console error "[TBLFetchRequestAsync] Fetch : A valid caller component must be
    // passed to run the request" and false. Otherwise the request starts and the answer is false.
    bool Fetch(FetchCompleteDlg callback) override;
    bool FetchSheet(std::string_view sheetName, FetchCompleteDlg callback) override;

private:
    bool Start(const std::string& url, FetchCompleteDlg callback);

    Engine::WeakPtr<Engine::Behaviour> _caller;
};

} // namespace Lib::Tablora
