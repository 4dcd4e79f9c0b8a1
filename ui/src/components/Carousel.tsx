import { ChevronLeft, ChevronRight, ChevronsLeftRight } from "lucide-react";
import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { asset, hideBroken } from "../model/asset";
import { useI18n } from "../i18n/I18nProvider";
import "./carousel.css";

import { COMPARE_SCENES } from "./compare-scenes";

const picture = (scene: string, side: "before" | "after") => asset(`compare/${scene}-${side}.webp`);

/** The "after" picture with the "before" one over it, cut at a divider the player drags. */
export function ComparisonSlider({ scene }: { scene: string }) {
  const { t } = useI18n();
  const [divider, setDivider] = useState(50);
  const frame = useRef<HTMLDivElement | null>(null);
  const dragging = useRef(false);
  const moveTo = (clientX: number) => {
    const box = frame.current?.getBoundingClientRect();
    if (!box || box.width === 0) return;
    setDivider(Math.min(100, Math.max(0, ((clientX - box.left) / box.width) * 100)));
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === "ArrowLeft") setDivider((value) => Math.max(0, value - 5));
    else if (event.key === "ArrowRight") setDivider((value) => Math.min(100, value + 5));
    else return;
    event.preventDefault();
  };
  return (
    <div
      ref={frame}
      className="compare-frame"
      onPointerDown={(event: PointerEvent) => {
        dragging.current = true;
        event.currentTarget.setPointerCapture?.(event.pointerId);
        moveTo(event.clientX);
      }}
      onPointerMove={(event) => dragging.current && moveTo(event.clientX)}
      onPointerUp={() => void (dragging.current = false)}
      onPointerCancel={() => void (dragging.current = false)}
    >
      <img className="compare-picture" src={picture(scene, "after")} alt="" draggable={false} onError={hideBroken} />
      <img
        className="compare-picture"
        src={picture(scene, "before")}
        alt=""
        draggable={false}
        onError={hideBroken}
        style={{ clipPath: `inset(0 ${100 - divider}% 0 0)` }}
      />
      <span className="compare-label compare-before">{t("graphics.before")}</span>
      <span className="compare-label compare-after">{t("graphics.after")}</span>
      <div
        className="compare-divider"
        style={{ left: `${divider}%` }}
        role="slider"
        tabIndex={0}
        aria-label={`${t("graphics.before")} / ${t("graphics.after")}`}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(divider)}
        onKeyDown={onKey}
      >
        <span className="compare-handle">
          <ChevronsLeftRight size={16} aria-hidden="true" />
        </span>
      </div>
    </div>
  );
}

interface Props {
  height: number;
  /** A strip of thumbnails under the scene; dots otherwise. */
  thumbnails?: boolean;
}

/** Whether this build carries comparison pictures: without them no comparison is offered. */
export const hasComparison = () => COMPARE_SCENES.length > 0;

/** One comparison scene at a time, the previous and next buttons wrapping around. */
export function Carousel({ height, thumbnails = false }: Props) {
  const { t } = useI18n();
  const [index, setIndex] = useState(0);
  if (!hasComparison()) return null;
  const step = (by: number) => setIndex((current) => (current + by + COMPARE_SCENES.length) % COMPARE_SCENES.length);
  const scene = COMPARE_SCENES[index]!;
  return (
    <div className="carousel">
      <div className="carousel-stage" style={{ height }}>
        <ComparisonSlider key={scene} scene={scene} />
        <button
          type="button"
          className="carousel-nav carousel-prev"
          aria-label={t("graphics.previous")}
          title={t("graphics.previous")}
          onClick={() => step(-1)}
        >
          <ChevronLeft size={20} aria-hidden="true" />
        </button>
        <button
          type="button"
          className="carousel-nav carousel-next"
          aria-label={t("graphics.next")}
          title={t("graphics.next")}
          onClick={() => step(1)}
        >
          <ChevronRight size={20} aria-hidden="true" />
        </button>
      </div>
      {thumbnails ? (
        <div className="carousel-thumbs">
          {COMPARE_SCENES.map((id, position) => (
            <button key={id} type="button" className="carousel-thumb" aria-current={position === index} onClick={() => setIndex(position)}>
              <img src={picture(id, "after")} alt="" draggable={false} onError={hideBroken} />
              <span>{`${position + 1}/${COMPARE_SCENES.length}`}</span>
            </button>
          ))}
        </div>
      ) : (
        <div className="carousel-dots" aria-hidden="true">
          {COMPARE_SCENES.map((id, position) => (
            <span key={id} className={`carousel-dot ${position === index ? "current" : ""}`} />
          ))}
        </div>
      )}
    </div>
  );
}
