#pragma once

#include <vector>

#include "platform/native/image/layout/Features.h"
#include "platform/native/image/layout/Network.h"

namespace training {

struct Labelled {
    platform::layout::Features features;
    int label = 0;
};

/// Trains a network with one hidden layer to tell the labels from the features, as they are.
platform::Network Fit(std::vector<Labelled> samples, std::size_t hidden, std::size_t classes);

}  // namespace training
