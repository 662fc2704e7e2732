/*
 * Keeps a texture's pixels in step with a created flag, and holds two process-wide slots: the
 * active target and the pool of released temporaries. A temporary is out of the pool while in use:
 * GetTemporary removes it and ReleaseTemporary puts it back with its pixels still allocated. Both
 * SetActive and GetTemporary call Create, so a target released earlier has its pixels again.
 */
#include "engine/render/RenderTarget.h"

#include "engine/runtime/Console.h"

#include <algorithm>

namespace Engine
{

namespace
{
Ptr<RenderTarget>& ActiveTarget()
{
    // Never destroyed: targets held by other statics may outlive it during exit.
    static auto* active = new Ptr<RenderTarget>();
    return *active;
}

std::vector<Ptr<RenderTarget>>& Pool()
{
    static auto* pool = new std::vector<Ptr<RenderTarget>>();
    return *pool;
}

// GetTemporary compares through this clamp too, so a request for width 0 matches a pooled target
// that was made 1 wide.
int Side(int n)
{
    return std::clamp(n, 1, Texture2D::c_MaxSize);
}
} // namespace

RenderTarget::RenderTarget(int width, int height, int depth, TextureFormat format)
    : Texture2D(Side(width), Side(height), format, false), m_Width(Side(width)), m_Height(Side(height)), m_Depth(depth)
{
    if (width < 1 || height < 1 || width > c_MaxSize || height > c_MaxSize)
        Console::LogError("RenderTarget: " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels lie outside 1 to " + std::to_string(c_MaxSize) + "; made " +
                          std::to_string(m_Width) + "x" + std::to_string(m_Height));
    SetName("RenderTarget");
    SetWrapMode(TextureWrapMode::Clamp);
}

RenderTarget::~RenderTarget() = default;

bool RenderTarget::Create()
{
    if (m_Created) return true;
    m_Created = Reinitialize(m_Width, m_Height, Format());
    return m_Created;
}

void RenderTarget::Release()
{
    if (!m_Created) return;
    // m_Width and m_Height keep the real size, which Create needs to bring the pixels back.
    Reinitialize(0, 0, Format());
    m_Created = false;
}

Ptr<RenderTarget> RenderTarget::Active()
{
    Ptr<RenderTarget>& active = ActiveTarget();
    // A destroyed target is dropped on the next query, so callers get null instead.
    if (active && active.Get()->IsDestroyed()) active = nullptr;
    return active;
}

void RenderTarget::SetActive(Ptr<RenderTarget> target)
{
    if (target) target->Create();
    ActiveTarget() = std::move(target);
}

Ptr<RenderTarget> RenderTarget::GetTemporary(int width, int height, int depth, TextureFormat format)
{
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it)
    {
        RenderTarget& t = *it->Get();
        if (!t.IsDestroyed() && t.m_Width == Side(width) && t.m_Height == Side(height) && t.m_Depth == depth &&
            t.Format() == format)
        {
            // Take a handle before erasing: erase ends the pool's own and leaves `it` and `t`
            // unusable.
            Ptr<RenderTarget> found = *it;
            pool.erase(it);
            found->Create();
            return found;
        }
    }
    auto target = Ptr<RenderTarget>(New<RenderTarget>(width, height, depth, format));
    target->m_Temporary = true;
    target->SetName("TempBuffer");
    return target;
}

void RenderTarget::ReleaseTemporary(const Ptr<RenderTarget>& target)
{
    if (!target) return;
    if (!target->m_Temporary)
    {
        Console::LogError("RenderTarget.ReleaseTemporary: '" + target->Name() + "' is not a temporary target");
        return;
    }
    auto& pool = Pool();
    // A second release is ignored; two entries for one target would hand it to two users.
    if (std::find(pool.begin(), pool.end(), target) != pool.end()) return;
    if (Active() == target) ActiveTarget() = nullptr;
    pool.push_back(target);
}

size_t RenderTarget::PooledCount()
{
    return Pool().size();
}

void RenderTarget::ResetForTests()
{
    Pool().clear();
    ActiveTarget() = nullptr;
}

} // namespace Engine
