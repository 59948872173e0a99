#include "engine/input/Touch.h"

#include "engine/scene/Director.h"

namespace engine {

Touch* Touch::create(int id, Point location) { return autoreleased(new Touch(id, location)); }

Point Touch::getLocationInView() const { return Director::instance().getView().toWindow(location_); }

void Touch::moveTo(Point location)
{
    previous_ = location_;
    location_ = location;
}

} // namespace engine
