#pragma once

namespace Runtime {

// Scene objects, components and the notification bus belong to the main thread. Debug builds check
// it where they are touched, while a frame loop exists, and throw std::logic_error naming `what`;
// release builds check nothing.
#ifdef NDEBUG
inline void RequireMainThread(const char* /*what*/) {}
#else
void RequireMainThread(const char* what);
#endif

}  // namespace Runtime
