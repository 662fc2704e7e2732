#pragma once
// Perceptron: a layered network of threshold neurons joined into a ring (each layer feeds the next, the output layer
// feeds the input layer). Every frame pass of a network with at least three layers draws all thresholds, values and
// weights anew, logs the output layer's results and sends one wave of signals from the first layer to the last.
// Layers, neurons and links come from the Recycler's pools and go back there on Clear.
//
// Layers are added in order: one input layer on an empty network, hidden layers until an output layer exists, then
// the output layer (which connects the ring):
//
//   auto net = Engine::New<Perceptron>();
//   net->Create(2, 3, 1, 1);   // 2 inputs with result 1, 3 hidden, 1 output

#include "framework/core/QBObject.h"
#include "framework/toolkits/neural/NeuronLayer.h"

#include <vector>

namespace QBTools::NeuralIK
{

class Perceptron : public QBObject
{
public:
    // Adds the input, hidden and output layers of those sizes, then sets every input neuron's result.
    void Create(int inputNeuronCount, int hiddenNeuronCount, int outputNeuronCount, int inputResult);
    void AddInputLayer(int neuronCount);
    void AddHiddenLayer(int neuronCount);
    void AddOutputLayer(int neuronCount);
    // A pooled layer of `layerSize` neurons, not yet part of the network.
    Engine::Ptr<NeuronLayer> CreateLayer(int layerSize);
    // Connects layer i to layer (i + 1) modulo the count, for every layer; refused below three layers.
    void ConnectLayers();
    void Mutate();
    // Every layer in order; the output layer's results are logged just before it propagates.
    void Propagate();
    // More than two layers.
    bool IsValid() const { return m_Layers.size() > 2; }
    // Gives every layer back to its pool and forgets the input and output layers.
    void Clear();

    void Reset() override;
    void Recycle() override;
    void FrameUpdate() override;

    const Engine::Ptr<NeuronLayer>& InputLayer() const { return m_InputLayer; }
    const Engine::Ptr<NeuronLayer>& OutputLayer() const { return m_OutputLayer; }
    // Input first, output last (transient).
    const std::vector<Engine::Ptr<NeuronLayer>>& Layers() const { return m_Layers; }
    float MaxThreshold() const { return m_MaxThreshold; }
    void SetMaxThreshold(float maxThreshold) { m_MaxThreshold = maxThreshold; }
    float MaxValue() const { return m_MaxValue; }
    void SetMaxValue(float maxValue) { m_MaxValue = maxValue; }
    // Logs the time of each frame pass ("Perceptron.Update(): " and milliseconds).
    bool LogTime() const { return m_LogTime; }
    void SetLogTime(bool logTime) { m_LogTime = logTime; }

private:
    Engine::Ptr<NeuronLayer> m_InputLayer;
    Engine::Ptr<NeuronLayer> m_OutputLayer;
    std::vector<Engine::Ptr<NeuronLayer>> m_Layers;
    float m_MaxThreshold = 1.0f;
    float m_MaxValue = 1.0f;
    bool m_LogTime = false;
};

} // namespace QBTools::NeuralIK
