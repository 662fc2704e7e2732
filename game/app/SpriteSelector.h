#pragma once
// SpriteSelector: shows sprite N of an authored list on the image of its object, with the colour of entry N of an
// optional colour list (comic-strip pages, gesture icons of the heads-up bar).

#include "engine/base/Color.h"
#include "engine/resources/Sprite.h"
#include "framework/core/QBBehaviour.h"

#include <optional>
#include <vector>

namespace Engine
{
class Image;
}

namespace VUDaza
{

class SpriteSelector : public QBTools::QBBehaviour
{
public:
    void OnCreate() override;
    // Once: nothing selected, the image of the object taken ("ImageSelector.Image is invalid" without one).
    void Initialize();
    // An index in the list selects and shows that sprite, always enabling the image, with its colour when the colour
    // list has one. Out of range the image is disabled when disableImageOnError, else nothing changes. The colour
    // argument is not used.
    void SetSprite(int index, std::optional<Engine::Color> color = std::nullopt, bool disableImageOnError = false);

    // The selected index; -1 when nothing is selected.
    int SelectedImage() const { return m_SelectedImage; }
    const Engine::Ptr<Engine::Image>& Image() const { return m_Image; }

    std::vector<Engine::Ptr<Engine::Sprite>> m_Sprites;
    std::vector<Engine::Color> m_SpritesColors;

private:
    Engine::Ptr<Engine::Image> m_Image;
    bool m_Initialized = false;
    int m_SelectedImage = -1;
};

} // namespace VUDaza
