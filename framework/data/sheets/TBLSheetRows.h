#pragma once
// The rows read from one sheet, in read order, each under its row key (the row's id, or its position as decimal
// digits), and the rows of every sheet by sheet name.

#include "engine/base/Ptr.h"
#include "framework/data/sheets/BaseTBL.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Lib::Tablora
{

class TBLSheetRows
{
public:
    struct Entry
    {
        std::string key;
        Engine::Ptr<QBTools::BaseTBL> row;
    };

    // Appends a row. A key that repeats within a sheet keeps both rows; Find answers the first.
    void Add(std::string key, Engine::Ptr<QBTools::BaseTBL> row)
    {
        m_Entries.push_back({std::move(key), std::move(row)});
    }
    const std::vector<Entry>& Entries() const { return m_Entries; }
    size_t Count() const { return m_Entries.size(); }
    // The first row under `key`, or null.
    Engine::Ptr<QBTools::BaseTBL> Find(std::string_view key) const
    {
        for (const Entry& e : m_Entries)
            if (e.key == key) return e.row;
        return nullptr;
    }

private:
    std::vector<Entry> m_Entries;
};

// Sheet name -> rows.
using TBLData = std::map<std::string, TBLSheetRows, std::less<>>;

} // namespace Lib::Tablora
