// The build lists the scenes whose "before" and "after" pictures are in public/compare/.
declare const __COMPARE_SCENES__: readonly string[] | undefined;

/** The comparison scenes this build carries; none without the pictures. */
export const COMPARE_SCENES: readonly string[] = typeof __COMPARE_SCENES__ === "undefined" ? [] : __COMPARE_SCENES__;
