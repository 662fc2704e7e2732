/*
 * Ties the UI node and component classes to text names in the type registry, so that code working
 * from names can reach the types and their members. The work is one run of Register calls, each
 * giving a class, its base and a chain of members. Field binds a data member directly, while
 * Property goes through a getter and a setter. A base registered here comes before the classes
 * derived from it, as with Graphic before Image. The strings stand apart from the C++ identifiers:
 * renaming a member leaves its registered name unchanged, and editing a string changes the name by
 * which data finds it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine
{

void RegisterUiTypes()
{
    // The one type here built on Node; the others derive from Behaviour, directly or through a
    // base registered below. All five values are properties, so a write by name runs the same
    // setter as a call from code. Binding the members as fields would skip whatever those setters
    // do besides storing.
    TypeRegistry::Register<RectNode, Node>("Engine.RectNode")
        .Property("m_AnchorMin", &RectNode::AnchorMin, &RectNode::SetAnchorMin)
        .Property("m_AnchorMax", &RectNode::AnchorMax, &RectNode::SetAnchorMax)
        .Property("m_Pivot", &RectNode::Pivot, &RectNode::SetPivot)
        .Property("m_SizeDelta", &RectNode::SizeDelta, &RectNode::SetSizeDelta)
        .Property("m_AnchoredPosition", &RectNode::AnchoredPosition, &RectNode::SetAnchoredPosition);

    // These are plain fields: a write by name lands in the member and no setter of Canvas runs.
    TypeRegistry::Register<Canvas, Behaviour>("Engine.Canvas")
        .Field("m_RenderMode", &Canvas::m_RenderMode)
        .Field("m_SortingOrder", &Canvas::m_SortingOrder)
        .Field("m_OverrideSorting", &Canvas::m_OverrideSorting)
        .Field("m_SortingLayerName", &Canvas::m_SortingLayerName)
        .Field("m_WorldCamera", &Canvas::m_WorldCamera)
        .Field("m_PlaneDistance", &Canvas::m_PlaneDistance);
    TypeRegistry::Register<CanvasScaler, Behaviour>("Engine.CanvasScaler")
        .Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode)
        .Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor)
        .Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution)
        .Field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight)
        .Field("m_ReferencePixelsPerUnit", &CanvasScaler::m_ReferencePixelsPerUnit);

    // Colour, raycast flag and material are registered once, on the base, and the image and label
    // types below name Graphic as their base instead of repeating them.
    TypeRegistry::Register<Graphic, Behaviour>("Engine.Graphic")
        .Field("m_Color", &Graphic::m_Color)
        .Field("m_RaycastTarget", &Graphic::m_RaycastTarget)
        .Field("m_Material", &Graphic::m_Material);
    // The fill amount is the only property among the image's members, so a value set by name
    // passes through SetFillAmount as one set from code does. The others are stored directly.
    TypeRegistry::Register<Image, Graphic>("Engine.Image")
        .Field("m_Sprite", &Image::m_Sprite)
        .Field("m_Type", &Image::m_Type)
        .Field("m_FillMethod", &Image::m_FillMethod)
        .Field("m_FillOrigin", &Image::m_FillOrigin)
        .Property("m_FillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Field("m_FillClockwise", &Image::m_FillClockwise)
        .Field("m_PreserveAspect", &Image::m_PreserveAspect);
    // Holds the text members for both label classes, including m_RichText, which is therefore
    // registered for plain labels as well as rich ones.
    TypeRegistry::Register<TextLabel, Graphic>("Engine.TextLabel")
        .Field("m_Text", &TextLabel::m_Text)
        .Field("m_FontSize", &TextLabel::m_FontSize)
        .Field("m_Alignment", &TextLabel::m_Alignment)
        .Field("m_WordWrap", &TextLabel::m_WordWrap)
        .Field("m_RichText", &TextLabel::m_RichText)
        .Field("m_LineSpacing", &TextLabel::m_LineSpacing);
    // The two concrete labels add no members of their own. They still need their own entries,
    // because the registered name is what tells one class from the other.
    TypeRegistry::Register<PlainTextLabel, TextLabel>("Engine.PlainTextLabel");
    TypeRegistry::Register<RichTextLabel, TextLabel>("Engine.RichTextLabel");
    TypeRegistry::Register<RectMask, Behaviour>("Engine.RectMask");

    TypeRegistry::Register<LayoutElement, Behaviour>("Engine.LayoutElement")
        .Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout)
        .Field("m_MinWidth", &LayoutElement::m_MinWidth)
        .Field("m_MinHeight", &LayoutElement::m_MinHeight)
        .Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth)
        .Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight)
        .Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth)
        .Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight)
        .Field("m_LayoutPriority", &LayoutElement::m_LayoutPriority);
    // Padding is four separate names, one per side, shared by the linear and the grid groups.
    // Spacing is left to the derived groups, each of which registers its own m_Spacing.
    TypeRegistry::Register<LayoutGroup, Behaviour>("Engine.LayoutGroup")
        .Field("m_PaddingLeft", &LayoutGroup::m_PaddingLeft)
        .Field("m_PaddingRight", &LayoutGroup::m_PaddingRight)
        .Field("m_PaddingTop", &LayoutGroup::m_PaddingTop)
        .Field("m_PaddingBottom", &LayoutGroup::m_PaddingBottom)
        .Field("m_ChildAlignment", &LayoutGroup::m_ChildAlignment);
    // Common base of the vertical and horizontal groups; a member added here is declared once for
    // both.
    TypeRegistry::Register<LinearLayoutGroup, LayoutGroup>("Engine.LinearLayoutGroup")
        .Field("m_Spacing", &LinearLayoutGroup::m_Spacing)
        .Field("m_ChildControlWidth", &LinearLayoutGroup::m_ChildControlWidth)
        .Field("m_ChildControlHeight", &LinearLayoutGroup::m_ChildControlHeight)
        .Field("m_ChildForceExpandWidth", &LinearLayoutGroup::m_ChildForceExpandWidth)
        .Field("m_ChildForceExpandHeight", &LinearLayoutGroup::m_ChildForceExpandHeight)
        .Field("m_ReverseArrangement", &LinearLayoutGroup::m_ReverseArrangement);
    // The direction is not a registered member: VerticalLayoutGroup fixes it by passing true to
    // the base constructor. Changing the type name in data is thus what turns a column into
    // another arrangement, not a flag.
    TypeRegistry::Register<VerticalLayoutGroup, LinearLayoutGroup>("Engine.VerticalLayoutGroup");
    TypeRegistry::Register<HorizontalLayoutGroup, LinearLayoutGroup>("Engine.HorizontalLayoutGroup");
    // Derives from LayoutGroup and not from LinearLayoutGroup, so the child control, force-expand
    // and reverse members do not exist for a grid. Its m_Spacing is a member of its own and does
    // not clash with the linear one, since neither class is a base of the other.
    TypeRegistry::Register<GridLayoutGroup, LayoutGroup>("Engine.GridLayoutGroup")
        .Field("m_CellSize", &GridLayoutGroup::m_CellSize)
        .Field("m_Spacing", &GridLayoutGroup::m_Spacing)
        .Field("m_StartCorner", &GridLayoutGroup::m_StartCorner)
        .Field("m_StartAxis", &GridLayoutGroup::m_StartAxis)
        .Field("m_Constraint", &GridLayoutGroup::m_Constraint)
        .Field("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount);
    TypeRegistry::Register<ContentFitter, Behaviour>("Engine.ContentFitter")
        .Field("m_HorizontalFit", &ContentFitter::m_HorizontalFit)
        .Field("m_VerticalFit", &ContentFitter::m_VerticalFit);

    // State and colours common to Button, Toggle and InputField, which register only what they
    // add.
    TypeRegistry::Register<Selectable, Behaviour>("Engine.Selectable")
        .Field("m_Interactable", &Selectable::m_Interactable)
        .Field("m_TargetGraphic", &Selectable::m_TargetGraphic)
        .Field("m_NormalColor", &Selectable::m_NormalColor)
        .Field("m_PressedColor", &Selectable::m_PressedColor)
        .Field("m_DisabledColor", &Selectable::m_DisabledColor);
    // One member, m_OnClickCalls, appears as three flat names: the second member pointer selects
    // the part of PersistentCalls that each name reaches. The three describe the same calls, so
    // renaming or dropping one of them leaves the others without their counterpart.
    TypeRegistry::Register<Button, Selectable>("Engine.Button")
        .Field("m_OnClickTargets", &Button::m_OnClickCalls, &PersistentCalls::targets)
        .Field("m_OnClickMethods", &Button::m_OnClickCalls, &PersistentCalls::methods)
        .Field("m_OnClickArguments", &Button::m_OnClickCalls, &PersistentCalls::arguments);
    // m_IsOn is a field, so setting it by name stores the value without running a setter. The
    // change calls are split into three names in the same way as the button's click calls.
    TypeRegistry::Register<Toggle, Selectable>("Engine.Toggle")
        .Field("m_IsOn", &Toggle::m_IsOn)
        .Field("m_Graphic", &Toggle::m_Graphic)
        .Field("m_OnValueChangedTargets", &Toggle::m_OnValueChangedCalls, &PersistentCalls::targets)
        .Field("m_OnValueChangedMethods", &Toggle::m_OnValueChangedCalls, &PersistentCalls::methods)
        .Field("m_OnValueChangedArguments", &Toggle::m_OnValueChangedCalls, &PersistentCalls::arguments);
    // m_Text here belongs to the input field itself and is separate from the m_Text of the label
    // classes; InputField derives from Selectable, not TextLabel.
    TypeRegistry::Register<InputField, Selectable>("Engine.InputField")
        .Field("m_Text", &InputField::m_Text)
        .Field("m_CharacterLimit", &InputField::m_CharacterLimit)
        .Field("m_TextComponent", &InputField::m_TextComponent)
        .Field("m_Placeholder", &InputField::m_Placeholder)
        .Field("m_OnEndEditTargets", &InputField::m_OnEndEditCalls, &PersistentCalls::targets)
        .Field("m_OnEndEditMethods", &InputField::m_OnEndEditCalls, &PersistentCalls::methods)
        .Field("m_OnEndEditArguments", &InputField::m_OnEndEditCalls, &PersistentCalls::arguments);
    // Built on Behaviour rather than Selectable, so it has no interactable flag or state colours.
    // It uses the same m_OnValueChanged names as Toggle, which is possible because names are
    // declared per type and the two classes are unrelated.
    TypeRegistry::Register<ScrollView, Behaviour>("Engine.ScrollView")
        .Field("m_Content", &ScrollView::m_Content)
        .Field("m_Viewport", &ScrollView::m_Viewport)
        .Field("m_Horizontal", &ScrollView::m_Horizontal)
        .Field("m_Vertical", &ScrollView::m_Vertical)
        .Field("m_MovementType", &ScrollView::m_MovementType)
        .Field("m_Elasticity", &ScrollView::m_Elasticity)
        .Field("m_Inertia", &ScrollView::m_Inertia)
        .Field("m_DecelerationRate", &ScrollView::m_DecelerationRate)
        .Field("m_ScrollSensitivity", &ScrollView::m_ScrollSensitivity)
        .Field("m_OnValueChangedTargets", &ScrollView::m_OnValueChangedCalls, &PersistentCalls::targets)
        .Field("m_OnValueChangedMethods", &ScrollView::m_OnValueChangedCalls, &PersistentCalls::methods)
        .Field("m_OnValueChangedArguments", &ScrollView::m_OnValueChangedCalls, &PersistentCalls::arguments);
    // The drag threshold is the only member of the event system reachable by name.
    TypeRegistry::Register<EventSystem, Behaviour>("Engine.EventSystem")
        .Field("m_PixelDragThreshold", &EventSystem::m_PixelDragThreshold);
}

} // namespace Engine
