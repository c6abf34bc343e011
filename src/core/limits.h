#pragma once

// Limits of the data model. Tables sized by them are indexed from 1.
constexpr int kMaxReceptors = 60;
constexpr int kMaxLinks = 600;
constexpr int kMaxHoursOfYear = 8784;
constexpr int kTitleLength = 60;
constexpr int kNameLength = 40;
constexpr int kFileNameLength = 80;
constexpr int kStabilityClasses = 6;
