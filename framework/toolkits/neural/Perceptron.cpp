/*
 * Builds a closed chain of layers and runs it once per frame with freshly drawn parameters. Layers
 * are added input first, then hidden, then output, and adding the output layer makes the links. In
 * a frame, parameters are drawn before signals move, and each layer feeds the next within the same
 * pass. What the last layer sends back waits in the first layer's results for the following frame.
 */
#include "framework/toolkits/neural/Perceptron.h"

#include "engine/base/Number.h"
#include "engine/runtime/Console.h"
#include "framework/core/Recycler.h"

#include <chrono>
#include <string>

namespace QBTools::NeuralIK
{

void Perceptron::Create(int inputNeuronCount, int hiddenNeuronCount, int outputNeuronCount, int inputResult)
{
    AddInputLayer(inputNeuronCount);
    AddHiddenLayer(hiddenNeuronCount);
    AddOutputLayer(outputNeuronCount);
    if (m_InputLayer) m_InputLayer->SetResult(inputResult);
}

void Perceptron::AddInputLayer(int neuronCount)
{
    if (!m_Layers.empty())
    {
        QBLog::Log("Error", "Perceptron.AddInputLayer() failed - please add the layers orderly");
        return;
    }
    m_InputLayer = CreateLayer(neuronCount);
    m_Layers.push_back(m_InputLayer);
}

void Perceptron::AddHiddenLayer(int neuronCount)
{
    if (m_OutputLayer)
    {
        QBLog::Log("Error", "Perceptron.AddHiddenLayer() failed - please add the layers orderly");
        return;
    }
    m_Layers.push_back(CreateLayer(neuronCount));
}

void Perceptron::AddOutputLayer(int neuronCount)
{
    // At least two layers must be there already, so that this one is the third and ConnectLayers
    // accepts the count.
    if (m_Layers.size() < 2)
    {
        QBLog::Log("Error", "Perceptron.AddOutputLayer() failed - please add the layers orderly");
        return;
    }
    m_OutputLayer = CreateLayer(neuronCount);
    m_Layers.push_back(m_OutputLayer);
    ConnectLayers();
}

Engine::Ptr<NeuronLayer> Perceptron::CreateLayer(int layerSize)
{
    Engine::Ptr<NeuronLayer> layer = Recycler::Create<NeuronLayer>();
    layer->Create(layerSize);
    return layer;
}

void Perceptron::ConnectLayers()
{
    const size_t count = m_Layers.size();
    if (count < 3)
    {
        QBLog::Log("Error",
                   "Perceptron.ConnectLayers() failed - not enough layers - m_Layers.Count: " + std::to_string(count));
        return;
    }
    // With three layers the links go 0 to 1, 1 to 2 and 2 back to 0. Links are appended, so a
    // further call adds another full set beside the first.
    for (size_t i = 0; i < count; ++i)
        m_Layers[i]->ConnectLayer(*m_Layers[(i + 1) % count]);
}

void Perceptron::Mutate()
{
    for (const auto& layer : m_Layers)
        layer.Get()->Mutate(m_MaxThreshold, m_MaxValue);
}

void Perceptron::Propagate()
{
    for (size_t i = 0; i < m_Layers.size(); ++i)
    {
        // Logged first because propagating sets each result back to 0.
        if (i + 1 == m_Layers.size() && m_OutputLayer) m_OutputLayer->LogResults();
        m_Layers[i].Get()->Propagate();
    }
}

void Perceptron::Clear()
{
    // The input and output layers are also in this list, so walking it alone returns each of them
    // once; the two extra pointers are just dropped.
    for (const auto& layer : m_Layers)
        Recycler::ReturnQB(layer);
    m_Layers.clear();
    m_InputLayer.Reset();
    m_OutputLayer.Reset();
}

void Perceptron::Reset()
{
    QBObject::Reset();
    Clear();
}

void Perceptron::Recycle()
{
    QBObject::Recycle();
    Clear();
}

void Perceptron::FrameUpdate()
{
    QBObject::FrameUpdate();
    if (!IsValid()) return;
    const auto start = std::chrono::steady_clock::now();
    Mutate();
    Propagate();
    if (m_LogTime)
    {
        // Taken before the timing line is written, so it covers the drawing and the propagation,
        // including the results logged there.
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        Engine::Console::Log("Perceptron.Update(): " + Engine::Number::Format(elapsed.count(), "0.0000"));
    }
}

} // namespace QBTools::NeuralIK
