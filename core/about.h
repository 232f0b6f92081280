// Who made the program and where to reach them: shown in the About window and written into the
// first line of every diagram file.
#pragma once

constexpr const char AUTHOR_CREDIT[] = "R.Dozudi";
constexpr const char AUTHOR_PLACE[] = "Skopje";
constexpr const char AUTHOR_CONTACT[] = "rdozudi@veziroza.example";
constexpr const char WEB_SITE[] = "http://www.veziroza.example/";
