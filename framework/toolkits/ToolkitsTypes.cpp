/*
 * Registers the toolkit classes with the engine's type registry, so that each can be found by a
 * text name and, where fields are listed, have those fields reached by name. Every registration
 * gives the C++ type, its base class and its full name, and Register returns an object on which
 * Field calls are chained, each pairing a field name with a pointer to the member. Types without a
 * Field chain give only their name and base here. The strings are separate from the C++
 * identifiers, so renaming a class or member in code does not change the name it is looked up by.
 */
#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/toolkits/animation/AnimatorDesynchronizer.h"
#include "framework/toolkits/curves/BSpline.h"
#include "framework/toolkits/curves/Catmull.h"
#include "framework/toolkits/genetic/CharGene.h"
#include "framework/toolkits/genetic/CharGenomeSimulator.h"
#include "framework/toolkits/genetic/FloatingGene.h"
#include "framework/toolkits/genetic/GenomePool.h"
#include "framework/toolkits/graphics/AtlasMaker.h"
#include "framework/toolkits/graphics/ModifyOffsetUV.h"
#include "framework/toolkits/graphics/ModifyUV.h"
#include "framework/toolkits/graphics/ModifyUVForPackedSpriteAtlas.h"
#include "framework/toolkits/graphics/QBMaterialPropertyBlock.h"
#include "framework/toolkits/graphics/RTTHelper.h"
#include "framework/toolkits/graphics/SpriteData.h"
#include "framework/toolkits/graphics/TextureBlender.h"
#include "framework/toolkits/meshes/NoSharedVertices.h"
#include "framework/toolkits/meshes/UVCopier.h"
#include "framework/toolkits/neural/Perceptron.h"
#include "framework/toolkits/physics/DontGoThroughThings.h"
#include "framework/toolkits/physics/PhysicPredictionComponent.h"
#include "framework/toolkits/spirals/CircleSnailGenerator.h"
#include "framework/toolkits/spirals/SquareSnailGenerator.h"

namespace QBTools
{

// Types of framework/toolkits/ that scene files, templates and lookups by name create.
void RegisterToolkitsTypes()
{
    using Engine::TypeRegistry;

    // Registered on Engine::Behaviour, not QBBehaviour, because that is the base the class really
    // has. Its speed fields are private, and taking their addresses here compiles only because the
    // class declares this function a friend; changing this function's name or signature means
    // changing that declaration too.
    TypeRegistry::Register<AnimatorDesynchronizer, Engine::Behaviour>("QBTools.AnimatorDesynchronizer")
        .Field("m_MinSpeed", &AnimatorDesynchronizer::m_MinSpeed)
        .Field("m_MaxSpeed", &AnimatorDesynchronizer::m_MaxSpeed);

    // The name strings are what saved data would refer to, so a renamed member should keep its old
    // string here, while a new member stays unknown to the registry until it gets a Field call of
    // its own.
    TypeRegistry::Register<BSpline, QBBehaviour>("QBTools.BSpline")
        .Field("m_DisplayOnOffMode", &BSpline::m_DisplayOnOffMode)
        .Field("m_DisplayOnRuntime", &BSpline::m_DisplayOnRuntime)
        .Field("m_DisplayBSplinePoints", &BSpline::m_DisplayBSplinePoints)
        .Field("m_DisplayControlLines", &BSpline::m_DisplayControlLines)
        .Field("m_UseInheritedRotation", &BSpline::m_UseInheritedRotation)
        .Field("m_UseTrajectoryRotation", &BSpline::m_UseTrajectoryRotation)
        .Field("m_SplineIsFrom", &BSpline::m_SplineIsFrom)
        .Field("m_Spline", &BSpline::m_Spline)
        .Field("m_CurveProperty", &BSpline::m_CurveProperty)
        .Field("m_YIsForward", &BSpline::m_YIsForward)
        .Field("m_DiscretizationPointsCount", &BSpline::m_DiscretizationPointsCount);
    // Registered on QBObject rather than a behaviour base, and with no fields, unlike the BSpline
    // entry above.
    TypeRegistry::Register<Catmull, QBObject>("QBTools.Catmull");

    // The list holds the prediction's inputs, such as m_Tolerance and m_MaxFrameCount, alongside
    // values like m_ComputedVelocity, so all of them can be reached by name.
    TypeRegistry::Register<PhysicPredictionComponent, QBBehaviour>("QBTools.PhysicPredictionComponent")
        .Field("m_InitialPosition", &PhysicPredictionComponent::m_InitialPosition)
        .Field("m_ComputedVelocity", &PhysicPredictionComponent::m_ComputedVelocity)
        .Field("m_TargetPos", &PhysicPredictionComponent::m_TargetPos)
        .Field("m_Tries", &PhysicPredictionComponent::m_Tries)
        .Field("m_Tolerance", &PhysicPredictionComponent::m_Tolerance)
        .Field("m_MaxFrameCount", &PhysicPredictionComponent::m_MaxFrameCount)
        .Field("m_Predict", &PhysicPredictionComponent::m_Predict)
        .Field("m_DrawDebug", &PhysicPredictionComponent::m_DrawDebug)
        .Field("m_DefinedFrame", &PhysicPredictionComponent::m_DefinedFrame)
        .Field("m_DefinedTime", &PhysicPredictionComponent::m_DefinedTime)
        .Field("m_StartDefinedTime", &PhysicPredictionComponent::m_StartDefinedTime)
        .Field("m_WantedVelocity", &PhysicPredictionComponent::m_WantedVelocity)
        .Field("m_DefaultCondition", &PhysicPredictionComponent::m_DefaultCondition)
        .Field("m_Color", &PhysicPredictionComponent::m_Color);
    // The compiler checks the member pointer but not the string beside it, so a typing error in a
    // name still builds and shows up only when the field is looked up.
    TypeRegistry::Register<DontGoThroughThings, QBBehaviour>("QBTools.DontGoThroughThings")
        .Field("m_SkinWidth", &DontGoThroughThings::m_SkinWidth)
        .Field("m_LayerMask", &DontGoThroughThings::m_LayerMask)
        .Field("m_CCD", &DontGoThroughThings::m_CCD);

    // The common base is registered first, then the two generators that name it as their base.
    // Keep this order when adding another generator, so that a base is always known before the
    // types built on it.
    TypeRegistry::Register<SnailGenerator, QBObject>("QBTools.SnailGenerator");
    TypeRegistry::Register<CircleSnailGenerator, SnailGenerator>("QBTools.CircleSnailGenerator");
    TypeRegistry::Register<SquareSnailGenerator, SnailGenerator>("QBTools.SquareSnailGenerator");

    // The namespace is part of the registered name, so these four are looked up as
    // "QBTools.NeuralIK." followed by the class name; the short name alone is not registered.
    TypeRegistry::Register<NeuralIK::Synapse, QBObject>("QBTools.NeuralIK.Synapse");
    TypeRegistry::Register<NeuralIK::Neuron, QBObject>("QBTools.NeuralIK.Neuron");
    TypeRegistry::Register<NeuralIK::NeuronLayer, QBObject>("QBTools.NeuralIK.NeuronLayer");
    TypeRegistry::Register<NeuralIK::Perceptron, QBObject>("QBTools.NeuralIK.Perceptron");

    // Gene comes before CharGene and FloatingGene, which name it as their base, so the registry
    // records them as kinds of Gene rather than as plain QBObject types.
    TypeRegistry::Register<ZivuvOZ::Gene, QBObject>("QBTools.ZivuvOZ.Gene");
    TypeRegistry::Register<ZivuvOZ::CharGene, ZivuvOZ::Gene>("QBTools.ZivuvOZ.CharGene");
    TypeRegistry::Register<ZivuvOZ::FloatingGene, ZivuvOZ::Gene>("QBTools.ZivuvOZ.FloatingGene");
    TypeRegistry::Register<ZivuvOZ::Genome, QBObject>("QBTools.ZivuvOZ.Genome");
    TypeRegistry::Register<ZivuvOZ::Match, QBObject>("QBTools.ZivuvOZ.Match");
    TypeRegistry::Register<ZivuvOZ::SimConf, QBObject>("QBTools.ZivuvOZ.SimConf");
    TypeRegistry::Register<ZivuvOZ::GenomePool, QBObject>("QBTools.ZivuvOZ.GenomePool");
    // The same base-first order applies here: CharGenomeSimulator below is registered on this
    // type, not directly on QBObject.
    TypeRegistry::Register<ZivuvOZ::GenomeSimulator, QBObject>("QBTools.ZivuvOZ.GenomeSimulator");
    TypeRegistry::Register<ZivuvOZ::CharGenomeSimulator, ZivuvOZ::GenomeSimulator>(
        "QBTools.ZivuvOZ.CharGenomeSimulator");

    // Graphics and geometry.
    TypeRegistry::Register<SpriteData, QBObject>("QBTools.SpriteData");
    TypeRegistry::Register<TextureBlender, QBObject>("QBTools.TextureBlender");
    TypeRegistry::Register<AtlasMaker, QBBehaviour>("QBTools.AtlasMaker");
    // The strings repeat the members' spelling exactly, including "Overriden" and "Chanel". Names
    // are matched as text, so changing the spelling on the string side alone would stop existing
    // data from finding the field.
    TypeRegistry::Register<ModifyUV, QBBehaviour>("QBTools.ModifyUV")
        .Field("m_OverridenName", &ModifyUV::m_OverridenName)
        .Field("m_CleanNameFrom", &ModifyUV::m_CleanNameFrom)
        .Field("m_OverridenSheetName", &ModifyUV::m_OverridenSheetName)
        .Field("m_CleanSheetNameFrom", &ModifyUV::m_CleanSheetNameFrom)
        .Field("m_ReverseX", &ModifyUV::m_ReverseX)
        .Field("m_ReverseY", &ModifyUV::m_ReverseY)
        .Field("m_SecondUVsChanel", &ModifyUV::m_SecondUVsChanel)
        .Field("m_OverScale", &ModifyUV::m_OverScale)
        .Field("m_ModifyUVAtStart", &ModifyUV::m_ModifyUVAtStart);
    // Registered directly on QBBehaviour with no fields, so nothing from the ModifyUV entry above
    // carries over to it.
    TypeRegistry::Register<ModifyUVForPackedSpriteAtlas, QBBehaviour>("QBTools.ModifyUVForPackedSpriteAtlas");
    TypeRegistry::Register<NoSharedVertices, QBBehaviour>("QBTools.NoSharedVertices")
        .Field("m_PerFaceNormals", &NoSharedVertices::m_PerFaceNormals);
    // m_SharedMesh is listed beside the channel number, so the mesh can be set by name as well as
    // the plain value.
    TypeRegistry::Register<UVCopier, QBBehaviour>("QBTools.UVCopier")
        .Field("m_UVChannel", &UVCopier::m_UVChannel)
        .Field("m_SharedMesh", &UVCopier::m_SharedMesh);
    TypeRegistry::Register<ModifyOffsetUV, QBBehaviour>("QBTools.ModifyOffsetUV")
        .Field("m_OffsetModifier", &ModifyOffsetUV::m_OffsetModifier)
        .Field("m_Style", &ModifyOffsetUV::m_Style)
        .Field("m_TextureName", &ModifyOffsetUV::m_TextureName)
        .Field("m_IsPaused", &ModifyOffsetUV::m_IsPaused);
    TypeRegistry::Register<RTTHelper, QBBehaviour>("QBTools.RTTHelper").Field("m_Material", &RTTHelper::m_Material);
    // Both the property fields and the awake settings are listed, so the colour and whether it is
    // applied at awake can be set from data without code.
    TypeRegistry::Register<QBMaterialPropertyBlock, QBBehaviour>("QBTools.QBMaterialPropertyBlock")
        .Field("m_ColorProperty", &QBMaterialPropertyBlock::m_ColorProperty)
        .Field("m_OtherColorProperty", &QBMaterialPropertyBlock::m_OtherColorProperty)
        .Field("m_ApplyColorAtAwake", &QBMaterialPropertyBlock::m_ApplyColorAtAwake)
        .Field("m_ColorToApplyAtAwake", &QBMaterialPropertyBlock::m_ColorToApplyAtAwake);
}

} // namespace QBTools
