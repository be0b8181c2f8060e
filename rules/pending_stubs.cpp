// TO BE REPLACED: stand-ins for operations that their own modules will provide.
// Each keeps the battle state consistent and does nothing more. They are weak
// so that the real definitions take over as soon as those modules are linked.
// (Every stand-in once kept here now has its real definition.)
