/*
 * Applies each network step to an ordered group of neurons and builds the full set of links from
 * this group to another. Neurons come from the pool in Create and go back to it in Recycle.
 */
#include "framework/toolkits/neural/NeuronLayer.h"

#include "engine/base/Number.h"
#include "engine/runtime/Console.h"
#include "framework/core/Recycler.h"

#include <string>

namespace QBTools::NeuralIK
{

void NeuronLayer::Create(int layerSize)
{
    for (int i = 0; i < layerSize; ++i)
    {
        Engine::Ptr<Neuron> neuron = Recycler::Create<Neuron>();
        neuron->Create(1.0f, 0.0f);
        m_Neurons.push_back(std::move(neuron));
    }
}

void NeuronLayer::SetResult(int result)
{
    for (const auto& neuron : m_Neurons)
        neuron.Get()->SetResult(result);
}

// Connecting 2 neurons to a layer of 3 appends 6 links. Each starts at weight 0 and so adds
// nothing to its target until Mutate draws a weight.
void NeuronLayer::ConnectLayer(const NeuronLayer& otherLayer)
{
    // Indexed: a layer connected to itself gains links while it is walked.
    for (size_t o = 0; o < otherLayer.m_Neurons.size(); ++o)
    {
        const Engine::Ptr<Neuron> target = otherLayer.m_Neurons[o];
        for (size_t i = 0; i < m_Neurons.size(); ++i)
            m_Neurons[i].Get()->AddSynapse(target, 0.0f);
    }
}

void NeuronLayer::Mutate(float maxThreshold, float maxValue)
{
    for (const auto& neuron : m_Neurons)
        neuron.Get()->Mutate(maxThreshold, maxValue);
}

// Neurons run one after another and add to their targets at once, so a target later in this same
// layer would already see those sums when its turn comes.
void NeuronLayer::Propagate()
{
    for (const auto& neuron : m_Neurons)
        neuron.Get()->Propagate();
}

void NeuronLayer::LogResults() const
{
    std::string text;
    for (size_t i = 0; i < m_Neurons.size(); ++i)
    {
        if (i > 0) text += ", ";
        text += Engine::Number::ToString(m_Neurons[i].Get()->Result());
    }
    Engine::Console::Log(text);
}

void NeuronLayer::Recycle()
{
    QBObject::Recycle();
    for (const auto& neuron : m_Neurons)
        Recycler::ReturnQB(neuron);
    m_Neurons.clear();
}

} // namespace QBTools::NeuralIK
