#include "engine/core/Engine.h"
int main() { eng::Engine e; e.frame(0.016f); return 0; }
