/*
 * The joined text is built once and kept, so version "1.4" reads "1.4.2987" for the whole run.
 */
#include "game/app/Revision.h"

#include "engine/base/Number.h"
#include "engine/runtime/Application.h"

namespace VUDaza
{

const std::string& Revision::CompleteRevision()
{
    static const std::string revision =
        Engine::Application::Version() + "." + Engine::Number::ToString(static_cast<int32_t>(RevisionAsNumber));
    return revision;
}

} // namespace VUDaza
