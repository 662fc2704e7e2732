#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/context/ContextViewer.h"

namespace QBTools
{

// Types of framework/context/ that scene files, templates and lookups by name create.
void RegisterContextTypes()
{
    Engine::TypeRegistry::Register<ContextViewer, QBBehaviour>("QBTools.ContextViewer")
        .Field("m_RetainMessages", &ContextViewer::m_RetainMessages);
}

} // namespace QBTools
