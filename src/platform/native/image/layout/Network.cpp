/*
 * Runs a small network and converts it to and from text. Values pass through the layers in order,
 * each taking the output of the one before, and the last layer's are turned into shares that add
 * up to 1. Reading enforces the sizes that the arithmetic relies on without checking them again in
 * release builds.
 */
#include "platform/native/image/layout/Network.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>

#include <fmt/format.h>

namespace platform {
namespace {

constexpr std::size_t MaxLayers = 8;
constexpr std::size_t MaxWidth = 1024;

// Weights lie input by input: with 2 outputs, input 3 owns weights 6 and 7. The sums start from a
// copy of the biases.
std::vector<float> Apply(const Network::Layer& layer, std::span<const float> input) {
    assert(input.size() == layer.Inputs());
    std::vector<float> output = layer.biases;
    const float* row = layer.weights.data();
    for (const float value : input) {
        for (std::size_t i = 0; i < output.size(); ++i) output[i] += value * row[i];
        row += output.size();
    }
    return output;
}

void Softmax(std::vector<float>& values) {
    // Taking the largest away first keeps every power at 1 or less, so that large values can't
    // overflow, and the sum at 1 or more. Two values of 1000 give 0.5 each.
    const float largest = std::ranges::max(values);
    float sum = 0;
    for (float& value : values) sum += value = std::exp(value - largest);
    for (float& value : values) value /= sum;
}

std::optional<Network::Layer> ReadLayer(std::istream& text, std::size_t expectedInputs) {
    std::string word;
    std::size_t inputs = 0;
    std::size_t outputs = 0;
    text >> word >> inputs >> outputs;
    // Sizes are checked before room is made for them. A number that can't be read becomes 0, which
    // is refused here as well.
    if (word != "layer" || inputs != expectedInputs || outputs == 0 || outputs > MaxWidth) return std::nullopt;

    Network::Layer layer{std::vector<float>(outputs), std::vector<float>(inputs * outputs)};
    for (float& bias : layer.biases) text >> bias;
    for (float& weight : layer.weights) text >> weight;
    // A stream that has failed stays failed, so one check covers all the numbers.
    if (!text) return std::nullopt;
    return layer;
}

}  // namespace

std::vector<std::vector<float>> Network::Activations(std::span<const float> input) const {
    std::vector<std::vector<float>> activations{{input.begin(), input.end()}};
    for (const Layer& layer : layers) {
        std::vector<float> output = Apply(layer, activations.back());
        // Told by address, since the last layer alone gives probabilities.
        if (&layer == &layers.back()) {
            Softmax(output);
        } else {
            for (float& value : output) value = std::max(value, 0.f);
        }
        activations.push_back(std::move(output));
    }
    return activations;
}

std::optional<Network> Network::Read(std::istream& text, std::size_t inputs, std::size_t outputs) {
    std::string word;
    std::size_t count = 0;
    text >> word >> count;
    if (word != "network" || count == 0 || count > MaxLayers) return std::nullopt;

    Network network;
    while (network.layers.size() < count) {
        std::optional<Layer> layer = ReadLayer(text, inputs);
        if (!layer) return std::nullopt;
        // Each layer must take as many inputs as the one before gives; after the loop this holds
        // the network's outputs.
        inputs = layer->Outputs();
        network.layers.push_back(std::move(*layer));
    }
    if (inputs != outputs) return std::nullopt;
    return network;
}

void Network::Write(std::ostream& text) const {
    // Four significant digits are kept, so a network read back may differ slightly: 0.123456
    // returns as 0.1235.
    const auto writeRow = [&](std::span<const float> row) { text << fmt::format("{:.4g}\n", fmt::join(row, " ")); };
    text << "network " << layers.size() << '\n';
    for (const Layer& layer : layers) {
        text << "layer " << layer.Inputs() << ' ' << layer.Outputs() << '\n';
        writeRow(layer.biases);
        for (std::size_t i = 0; i < layer.Inputs(); ++i) {
            writeRow(std::span(layer.weights).subspan(i * layer.Outputs(), layer.Outputs()));
        }
    }
}

}  // namespace platform
