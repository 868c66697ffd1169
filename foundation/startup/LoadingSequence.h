#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/startup/ILoadingSequence.h"

namespace Tarnwick::LoadingSequence {

// Holds its step list by reference: a sequence built by a builder shares that builder's list.
class LoadingSequence final : public ILoadingSequence {
public:
    LoadingSequence(std::shared_ptr<LoadingStepList> steps, std::string name)
        : _steps(std::move(steps)), _name(std::move(name)) {
        if (!_steps) throw std::invalid_argument("LoadingSequence '" + _name + "' was given no step list");
    }

    std::string Name() const override { return _name; }
    const LoadingStepList& Steps() const override { return *_steps; }

private:
    std::shared_ptr<LoadingStepList> _steps;
    std::string _name;
};

}  // namespace Tarnwick::LoadingSequence
