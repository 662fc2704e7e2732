#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/toolkits/animation/AnimatorDesynchronizer.h"
#include "framework/toolkits/curves/BSpline.h"
#include "framework/toolkits/curves/Catmull.h"
#include "framework/toolkits/genetic/CharGene.h"
#include "framework/toolkits/genetic/CharGenomeSimulator.h"
#include "framework/toolkits/genetic/FloatingGene.h"
#include "framework/toolkits/genetic/GenomePool.h"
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

    TypeRegistry::Register<AnimatorDesynchronizer, Engine::Behaviour>("QBTools.AnimatorDesynchronizer")
        .Field("m_MinSpeed", &AnimatorDesynchronizer::m_MinSpeed)
        .Field("m_MaxSpeed", &AnimatorDesynchronizer::m_MaxSpeed);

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
    TypeRegistry::Register<Catmull, QBObject>("QBTools.Catmull");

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
    TypeRegistry::Register<DontGoThroughThings, QBBehaviour>("QBTools.DontGoThroughThings")
        .Field("m_SkinWidth", &DontGoThroughThings::m_SkinWidth)
        .Field("m_LayerMask", &DontGoThroughThings::m_LayerMask)
        .Field("m_CCD", &DontGoThroughThings::m_CCD);

    TypeRegistry::Register<SnailGenerator, QBObject>("QBTools.SnailGenerator");
    TypeRegistry::Register<CircleSnailGenerator, SnailGenerator>("QBTools.CircleSnailGenerator");
    TypeRegistry::Register<SquareSnailGenerator, SnailGenerator>("QBTools.SquareSnailGenerator");

    TypeRegistry::Register<NeuralIK::Synapse, QBObject>("QBTools.NeuralIK.Synapse");
    TypeRegistry::Register<NeuralIK::Neuron, QBObject>("QBTools.NeuralIK.Neuron");
    TypeRegistry::Register<NeuralIK::NeuronLayer, QBObject>("QBTools.NeuralIK.NeuronLayer");
    TypeRegistry::Register<NeuralIK::Perceptron, QBObject>("QBTools.NeuralIK.Perceptron");

    TypeRegistry::Register<ZivuvOZ::Gene, QBObject>("QBTools.ZivuvOZ.Gene");
    TypeRegistry::Register<ZivuvOZ::CharGene, ZivuvOZ::Gene>("QBTools.ZivuvOZ.CharGene");
    TypeRegistry::Register<ZivuvOZ::FloatingGene, ZivuvOZ::Gene>("QBTools.ZivuvOZ.FloatingGene");
    TypeRegistry::Register<ZivuvOZ::Genome, QBObject>("QBTools.ZivuvOZ.Genome");
    TypeRegistry::Register<ZivuvOZ::Match, QBObject>("QBTools.ZivuvOZ.Match");
    TypeRegistry::Register<ZivuvOZ::SimConf, QBObject>("QBTools.ZivuvOZ.SimConf");
    TypeRegistry::Register<ZivuvOZ::GenomePool, QBObject>("QBTools.ZivuvOZ.GenomePool");
    TypeRegistry::Register<ZivuvOZ::GenomeSimulator, QBObject>("QBTools.ZivuvOZ.GenomeSimulator");
    TypeRegistry::Register<ZivuvOZ::CharGenomeSimulator, ZivuvOZ::GenomeSimulator>(
        "QBTools.ZivuvOZ.CharGenomeSimulator");
}

} // namespace QBTools
