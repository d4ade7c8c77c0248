// Placeholder so the sampler library has a translation unit until its first class lands.
