#pragma once
// QBAddressableScene: an addressable scene group, by the path of its scene.

#include "framework/core/QBObject.h"

#include <string>
#include <utility>

namespace QBTools
{

class QBAddressableScene : public QBObject
{
public:
    const std::string& Path() const { return m_Path; }
    void SetPath(std::string path) { m_Path = std::move(path); }

private:
    std::string m_Path;
};

} // namespace QBTools
