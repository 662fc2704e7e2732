// A clip for every key of the game's sound catalogue, registered as SoundPlayer registers it, and a clip on every
// sound emitter.

#include "tools/quorvane-lint/LintRules.h"

#include "engine/base/Enum.h"
#include "engine/resources/AudioClip.h"
#include "game/app/Const.h"
#include "game/sound/SoundPlayer.h"

#include <string>
#include <vector>

namespace QuorvaneLint
{

namespace
{

using namespace VUDaza::Const;

// Base and member name are joined with nothing between them, so base has to bring its own
// separator. No member is skipped here: an enum with an end marker or numbered variants needs its
// own loop, as in CatalogueClips.
template <class E>
void AddAll(std::vector<std::string>& out, const char* base)
{
    for (const E member : Engine::EnumValues<E>())
        out.push_back(std::string(base) + std::string(Engine::EnumName(member)));
}

// Numbers start at 0 without padding: key "Woman" with a count of 3 gives Woman_0, Woman_1 and
// Woman_2 after the base. A count of 0 adds nothing.
void AddSet(std::vector<std::string>& out, const char* base, std::string_view key, int count)
{
    for (int i = 0; i < count; ++i)
        out.push_back(std::string(base) + std::string(key) + "_" + std::to_string(i));
}

// The clip paths of the catalogue, in registration order.
std::vector<std::string> CatalogueClips()
{
    using VUDaza::SoundPlayer;
    std::vector<std::string> out;
    for (const EObjectiveSound s : Engine::EnumValues<EObjectiveSound>())
    {
        // Count is an enumerator like the others, so without this skip a clip named "Count" would
        // be demanded.
        if (s == EObjectiveSound::Count) continue;
        // For these two keys the numbered variants are asked for and not the plain name. The
        // counts are the player's own constants, so raising one there makes this check ask for the
        // extra clip.
        if (s == EObjectiveSound::Woman)
            AddSet(out, SoundPlayer::c_Objectives, Engine::EnumName(s), SoundPlayer::c_WomanSoundCount);
        else if (s == EObjectiveSound::Man)
            AddSet(out, SoundPlayer::c_Objectives, Engine::EnumName(s), SoundPlayer::c_ManSoundCount);
        else
            out.push_back(std::string(SoundPlayer::c_Objectives) + std::string(Engine::EnumName(s)));
    }
    for (const EFeedbackSound s : Engine::EnumValues<EFeedbackSound>())
    {
        if (s == EFeedbackSound::Count) continue;
        if (s == EFeedbackSound::MapMoveTo)
            AddSet(out, SoundPlayer::c_Feedbacks, Engine::EnumName(s), SoundPlayer::c_MapMoveToSoundCount);
        else
            out.push_back(std::string(SoundPlayer::c_Feedbacks) + std::string(Engine::EnumName(s)));
    }
    AddAll<EEcoCitizenGesture>(out, SoundPlayer::c_EcoCitizenGestures);
    // Bin sounds share the gestures' base path, and character sounds share the objectives' one.
    // Duplicates are not removed, so a name present in both enums is looked up twice.
    AddAll<EBinSound>(out, SoundPlayer::c_EcoCitizenGestures);
    AddAll<ECharacterSound>(out, SoundPlayer::c_Objectives);
    AddAll<EMenuSound>(out, SoundPlayer::c_MenuPath);
    AddAll<EMusic>(out, SoundPlayer::c_MusicPath);
    return out;
}

} // namespace

void CheckSounds(const ContentModel& content, LintReport& report)
{
    const auto extensions = Engine::AudioClip::ResourceExtensions();
    for (const std::string& clip : CatalogueClips())
        if (!content.HasResource(clip, extensions))
            report.Fail("Resources/" + clip, "", Rule::SoundClip, "no clip for this key of the sound catalogue");
    for (const auto& file : content.Files())
    {
        if (!file->Usable()) continue;
        for (const LintObject* o : file->AllObjects())
            for (const LintComponent& c : o->components)
            {
                if (!IsA(c.type, "VUDaza.SoundController")) continue;
                // The clips themselves are checked with every resource a field names.
                const nlohmann::json* clips = c.Field("m_Clips");
                // A missing field, a value that is no array and an empty array give the same
                // failure. The null test comes first because the others dereference the pointer.
                if (!clips || !clips->is_array() || clips->empty())
                    report.Fail(file->relative, o->path, Rule::SoundClip, "a sound emitter with no clip");
            }
    }
}

} // namespace QuorvaneLint
