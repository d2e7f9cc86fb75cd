// Graphics layer: the engine's own image banks ".ruv" and ".w16".
#include "engine/GraphAPI.h"

int GraphAPI::GetImagesNo(const char*) { return 0; }
int GraphAPI::SaveRuv(const Image*, const char*, int) { return 0; }
int GraphAPI::SaveW16(const Image*, const char*, int) { return 0; }
void GraphAPI::SaveRuvImages(Image* const*, const char*, int) {}
void GraphAPI::SaveW16Images(Image* const*, const char*, int) {}
int GraphAPI::LoadRuv(Image**& images, const char*) { images = nullptr; return 0; }
int GraphAPI::LoadW16(Image**& images, const char*) { images = nullptr; return 0; }
int GraphAPI::DecodeRuv(Image**& images, const unsigned char*, size_t) { images = nullptr; return 0; }
int GraphAPI::DecodeW16(Image**& images, const unsigned char*, size_t) { images = nullptr; return 0; }
