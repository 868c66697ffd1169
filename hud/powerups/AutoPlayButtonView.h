#pragma once

#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The look of the Auto Play button: its caption and its picture.
class AutoPlayButtonView : public Runtime::Component {
public:
    // Template values.
    Runtime::Ref<Runtime::Text> _text;
    Runtime::Ref<Runtime::Image> _image;

    Runtime::Text* Text() const { return _text.Get(); }
    Runtime::Image* Image() const { return _image.Get(); }

    void UpdateText(const std::string& value);
};

}  // namespace Tarnwick::Spades
