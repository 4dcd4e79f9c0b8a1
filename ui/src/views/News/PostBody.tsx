import type { ComponentPropsWithoutRef } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { useLauncher } from "../../context/LauncherContext";
import { openableLink } from "./news-model";

/** A post's Markdown: GitHub's extensions, no raw HTML, headings one level down. */
export function PostBody({ markdown }: { markdown: string }) {
  const { actions } = useLauncher();
  const Link = ({ href, children }: ComponentPropsWithoutRef<"a">) => (
    <a
      href={href}
      onClick={(event) => {
        // The web view never navigates away from the page.
        event.preventDefault();
        const url = openableLink(href);
        if (url) void actions.open("url", url);
      }}
    >
      {children}
    </a>
  );
  const components: Components = {
    h1: ({ children }) => <h2>{children}</h2>,
    h2: ({ children }) => <h3>{children}</h3>,
    h3: ({ children }) => <h4>{children}</h4>,
    h4: ({ children }) => <h5>{children}</h5>,
    h5: ({ children }) => <h6>{children}</h6>,
    a: Link,
  };
  return (
    <div className="post-body">
      <Markdown remarkPlugins={[remarkGfm]} skipHtml components={components}>
        {markdown}
      </Markdown>
    </div>
  );
}
