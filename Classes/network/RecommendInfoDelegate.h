#pragma once

namespace engine {
class Dictionary;
class Ref;
} // namespace engine

// Hears from the catalogue loader (RecommendInfo), on the main thread.
class RecommendInfoDelegate {
public:
    virtual ~RecommendInfoDelegate() = default;

    // The catalogue is ready: a dictionary whose "apps" array holds one
    // dictionary per app.
    virtual void recommendInfoRequestSucess(engine::Dictionary*) { }
    // An app's two pictures are on disk; the sender is always null.
    virtual void recommendInfoCheckSucess(engine::Ref*) { }
};
